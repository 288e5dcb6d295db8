// api/Script.h: the script unit the Script exports work on lives in the front end,
// because the parser keeps its state in it (front/Script.h).
#pragma once
#include "front/Script.h"
