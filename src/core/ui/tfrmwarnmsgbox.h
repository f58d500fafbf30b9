/*
 * Declares the warning box, a message box with a warning picture and one OK button.
 */
#pragma once

#include "core/ui/tfrmmsgboxbase.h"

class TSystemController;

// The warning message box.
class TfrmWarnMsgBox : public TfrmMsgBoxBase {
    Q_OBJECT
public:
    explicit TfrmWarnMsgBox(const TSystemController& controller, QWidget* parent = nullptr);
};
