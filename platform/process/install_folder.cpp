// Where the program's libraries are installed, searched after the running program's folder.
// Alone in its file so that a test program can be built with this file and a folder of its
// own (a definition at build time): the program always has the folder it was built for.
// It includes nothing: a program that may not see the platform's inside builds it too.
namespace proc {

const char* InstallFolder();  // declared for the platform in platform/process/internal.h

const char* InstallFolder() {
  return TESSEL_INSTALL_FOLDER;
}

}  // namespace proc
