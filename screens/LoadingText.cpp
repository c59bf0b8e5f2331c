/*
 * Writes the loading label with one, two or three dots, one method per step; an unset label is
 * skipped.
 */
#include "screens/LoadingText.h"

namespace {
void Show(const platform::Ref<platform::UiText>& label, const char* text) {
    if (platform::UiText* t = label.get()) t->text = text;
}
}  // namespace

void LoadingText::ALoadding() {
    Show(textLoading, "Loading .");
}

void LoadingText::BLoadding() {
    Show(textLoading, "Loading ..");
}

void LoadingText::CLoadding() {
    Show(textLoading, "Loading ...");
}
