// The template of the dialog "CUSTOMLEVEL", for the tests that drive it.
#pragma once

#include "platform/platform.h"

extern const DialogTemplate customLevelDialog;
