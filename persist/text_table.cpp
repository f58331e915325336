#include "persist/text_table.h"
