// The best list: the five fastest human wins with the winners' names.
#pragma once

#include <cstdint>

// Offers a human winner's time to the best list.
void OfferBestEntry(int32_t seconds);
