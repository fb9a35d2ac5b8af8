// Latin-1 and UTF-8 for every client (platform/text/latin1_text.h).
#pragma once

#include "latin1_text.h"
