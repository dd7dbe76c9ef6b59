// A host's own header, for hosts.cmake's check.
#pragma once
