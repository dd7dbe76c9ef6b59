// The window classes of the common controls.
#include "platform/commctrl/internal.h"

const char16_t BANDS_CLASS[] = u"CommandBands";
const char16_t BAR_CLASS[] = u"CommandBar";
const char16_t MENU_CLASS[] = u"CommandBarMenu";
const char16_t TIP_CLASS[] = u"CommandBarTip";

void RegisterControlClasses() {
  struct Entry {
    const char16_t* name;
    WNDPROC proc;
  };
  for (const Entry& entry : {Entry{BANDS_CLASS, BandsProc}, Entry{BAR_CLASS, BarProc},
                             Entry{MENU_CLASS, MenuWindowProc}, Entry{TIP_CLASS, TipProc}}) {
    WNDCLASS wc{};
    wc.lpfnWndProc = entry.proc;
    wc.lpszClassName = entry.name;
    RegisterClass(&wc);  // fails harmlessly when the class is known already
  }
}
