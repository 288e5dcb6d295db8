// api/Engine.h: start-up and tear-down as the exports see them. The engine state
// itself is core's (core/Engine.h); JS_Init fills it and hands the lower layers what
// they need from the layers above.
#pragma once
#include "core/Engine.h"

// api/Objects.cpp: gives back the answers the value-reading exports keep until their
// next call, so that JS_Destroy frees them with everything else.
void releaseKeptAnswers();
