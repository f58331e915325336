#include "shell/first_launch.h"

#include "common/text_table.h"
#include "platform/os_services.h"
#include "shell/menu_tree.h"
#include "shell/menus.h"

int SystemLanguage() {
    const std::string code = SystemLanguageCode();
    for (int k = 0; k < LANGUAGE_COUNT; ++k)
        if (code == languageTable[std::size_t(k)].isoCode) return k;
    return -1;
}

DialogTemplate LanguageQuestion::Template() const {
    return {"Language", 120, 12 + 18 * LANGUAGE_COUNT, DialogFrame::CaptionNoClose, buttons.data(), LANGUAGE_COUNT};
}

LanguageQuestion FirstLaunchLanguageQuestion(int preselectedLanguage) {
    LanguageQuestion question{};
    for (int k = 0; k < LANGUAGE_COUNT; ++k) {
        const ControlKind kind = k == preselectedLanguage ? ControlKind::DefaultButton : ControlKind::PushButton;
        question.buttons[std::size_t(k)] = {
            FIRST_LANGUAGE_BUTTON + k, kind, 10, 8 + 18 * k, 100, 14, languageTable[std::size_t(k)].caption};
    }
    return question;
}

void FirstLaunchLanguageProc(DialogHandle dialog, DialogEvent event, int controlId) {
    if (event == DialogEvent::Init) {
        // The keyboard starts on the preselected language, as Enter does.
        if (const int preselected = SystemLanguage(); preselected >= 0)
            FocusDialogItem(dialog, FIRST_LANGUAGE_BUTTON + preselected);
        return;
    }
    // Escape and, without a preselected language, Enter come as other ids.
    const int chosen = controlId - FIRST_LANGUAGE_BUTTON;
    if (chosen < 0 || chosen >= LANGUAGE_COUNT) return;
    // As the Language menu does: the tutorial question that follows, and the
    // menu bar behind it, are already in the chosen language.
    SwitchLanguage(chosen);
    CloseDialog(dialog, controlId);
}

void RunFirstLaunchLanguageDialog() {
    const LanguageQuestion question = FirstLaunchLanguageQuestion(SystemLanguage());
    RunModalDialog(question.Template(), FirstLaunchLanguageProc);
}
