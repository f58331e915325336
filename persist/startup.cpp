#include "persist/startup.h"

void SetStartValues() {}
void RunStartup() {}
