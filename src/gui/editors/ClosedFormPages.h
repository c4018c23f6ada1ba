// The pages of the six closed-form laws, one layout each on the shared family page.
#pragma once

#include "editors/ClosedFormPage.h"

namespace pravix {

// Adds nothing but the choice of layout. Q_OBJECT gives the page a meta-object of its own, so its
// class can be told from its siblings at run time.
class TSinCurvePage : public TClosedFormPage {
    Q_OBJECT
public:
    // The page keeps references to law and prompts, so both must outlive it.
    TSinCurvePage(TCurveClass& law, TPrompts& prompts, QWidget* parent = nullptr);
};

// Shows the total as a read-only sum of two editable distances.
class TSinSpeedCurvePage : public TClosedFormPage {
    Q_OBJECT
public:
    TSinSpeedCurvePage(TCurveClass& law, TPrompts& prompts, QWidget* parent = nullptr);
};

class TSinConstCurvePage : public TClosedFormPage {
    Q_OBJECT
public:
    TSinConstCurvePage(TCurveClass& law, TPrompts& prompts, QWidget* parent = nullptr);
};

class TOffsetSinCurvePage : public TClosedFormPage {
    Q_OBJECT
public:
    TOffsetSinCurvePage(TCurveClass& law, TPrompts& prompts, QWidget* parent = nullptr);
};

class TOffsetSinSpeedCurvePage : public TClosedFormPage {
    Q_OBJECT
public:
    TOffsetSinSpeedCurvePage(TCurveClass& law, TPrompts& prompts, QWidget* parent = nullptr);
};

// The one page here with idle percentages beside the lead percentages.
class TOffsetSinSpeedConstPage : public TClosedFormPage {
    Q_OBJECT
public:
    TOffsetSinSpeedConstPage(TCurveClass& law, TPrompts& prompts, QWidget* parent = nullptr);
};

}  // namespace pravix
