#include "app/ProfileStep.h"

#include <utility>

namespace pravix {

TProfileStep::TProfileStep(const QString& name, TProfileState before, TProfileState after,
                           TRestore restore)
    : QUndoCommand(name), Before(std::move(before)), After(std::move(after)), Restore(std::move(restore)) {}

void TProfileStep::undo() {
    Restore(Before);
    Done = false;
}

void TProfileStep::redo() {
    // QUndoStack::push redoes the step at once; the user has just done it.
    if (!Done) Restore(After);
    Done = true;
}

}  // namespace pravix
