// One user action on the profile as a step of the window's undo history: the
// profile as it was before the action and after it, under the action's name.
#pragma once

#include <QString>
#include <QUndoCommand>
#include <functional>

#include "document/ProfileState.h"

namespace pravix {

class TProfileStep : public QUndoCommand {
public:
    using TRestore = std::function<void(const TProfileState&)>;

    // The action has already been done when its step is pushed.
    TProfileStep(const QString& name, TProfileState before, TProfileState after, TRestore restore);

    void undo() override;
    void redo() override;

    const TProfileState Before;
    const TProfileState After;

private:
    TRestore Restore;
    bool Done = true;
};

}  // namespace pravix
