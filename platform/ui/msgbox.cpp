// Message boxes. For now every box is recorded and answered from the queue of answers
// (or with its safe default) without being drawn.
#include <deque>

#include "platform/dialog.h"
#include "platform/headless.h"

namespace {

std::vector<headless::MessageBoxRecord> records;
std::deque<int> answers;

size_t Length(LPCWSTR s) {
  size_t n = 0;
  if (s != nullptr)
    while (s[n] != 0) ++n;
  return n;
}

int DefaultAnswer(UINT type) {
  switch (type & 0x0F) {
    case MB_YESNO:
    case MB_YESNOCANCEL:
      return IDNO;
    case MB_OKCANCEL:
      return IDCANCEL;
    default:
      return IDOK;
  }
}

}  // namespace

int MessageBox(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
  int answer = DefaultAnswer(type);
  if (!answers.empty()) {
    answer = answers.front();
    answers.pop_front();
  }
  records.push_back({owner, std::u16string(text ? text : u"", Length(text)),
                     std::u16string(caption ? caption : u"", Length(caption)), type, answer});
  return answer;
}

namespace headless {

const std::vector<MessageBoxRecord>& MessageBoxes() { return records; }
void ClearMessageBoxes() { records.clear(); }
void QueueAnswer(int answer) { answers.push_back(answer); }
bool AnswerOpenMessageBox(int) { return false; }

}  // namespace headless
