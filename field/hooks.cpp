#include "field/hooks.h"

GameHooks gameHooks;
