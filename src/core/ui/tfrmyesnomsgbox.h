#pragma once

#include "core/ui/tfrmmsgboxbase.h"

class TSystemController;

// The question box: Yes closes with the result OK, No and the window's close
// button with Cancel. No has the focus, so a stray Enter never agrees.
class TfrmYesNoMsgBox : public TfrmMsgBoxBase {
    Q_OBJECT
public:
    explicit TfrmYesNoMsgBox(const TSystemController& controller, QWidget* parent = nullptr);
};
