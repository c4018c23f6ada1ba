// Creates the page of each curve class.
#pragma once

#include "editors/CurvePage.h"

namespace pravix {

// The page for class `classIndex` (0..6), bound to `law`.
TCurvePage* CreateCurvePage(int classIndex, TCurveClass& law, TPrompts& prompts,
                            QWidget* parent = nullptr);

}  // namespace pravix
