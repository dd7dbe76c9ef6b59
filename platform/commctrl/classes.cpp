// The window classes of the common controls.
#include "platform/commctrl/internal.h"

const char16_t kBandsClass[] = u"CommandBands";
const char16_t kBarClass[] = u"CommandBar";
const char16_t kMenuClass[] = u"CommandBarMenu";
const char16_t kTipClass[] = u"CommandBarTip";

void RegisterControlClasses() {
  struct Entry {
    const char16_t* name;
    WNDPROC proc;
  };
  for (const Entry& entry : {Entry{kBandsClass, BandsProc}, Entry{kBarClass, BarProc},
                             Entry{kMenuClass, MenuWindowProc}, Entry{kTipClass, TipProc}}) {
    WNDCLASS wc{};
    wc.lpfnWndProc = entry.proc;
    wc.lpszClassName = entry.name;
    RegisterClass(&wc);  // fails harmlessly when the class is known already
  }
}
