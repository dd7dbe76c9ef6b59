// The best list.
#include "dialogs/bestlist.h"

// The list, its name dialog and its store come later; until then no time is kept.
void OfferBestEntry(int32_t) {}
