#include "shell/first_launch.h"

const DialogTemplate firstLaunchLanguageDialog{"Language", 0, 0, DialogFrame::CaptionNoClose, nullptr, 0};
void FirstLaunchLanguageProc(DialogHandle, DialogEvent, int) {}
void RunFirstLaunchLanguageDialog() {}
