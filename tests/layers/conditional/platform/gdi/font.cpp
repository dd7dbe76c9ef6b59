// A file that asks which host it is built for (tests/layers/conditionals.cmake finds it).
void StartLoadingFonts() {
#ifdef __EMSCRIPTEN__
  return;
#endif
}
