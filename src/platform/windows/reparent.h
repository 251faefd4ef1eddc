#pragma once

class QWidget;

namespace reparent {

// Makes a control a child of another widget the way the platform's set-parent request does:
// it keeps its position numbers (now relative to the new parent) and its shown or hidden
// state, and it comes in front of its new siblings. Qt's own setParent hides the control.
void setParent(QWidget *child, QWidget *newParent);

} // namespace reparent
