// A plain list of the seven classes with the position and speed tabs, standing in
// for the picture chooser.
#pragma once

class QWidget;

namespace pravix {

// Shows the chooser modally with classIndex selected and tab pictureTab in front;
// true for OK or a double-click, and then both hold the choice.
bool RunClassChooserStandIn(QWidget* parent, int& classIndex, int& pictureTab);

}  // namespace pravix
