#include "persist/settings.h"

bool firstLaunch = true;

int32_t OptionValue(int) { return 0; }
void SetOptionValue(int, int32_t) {}
void SetDefaultOptions() {}
void LoadSettings() {}
void SaveSettings() {}
