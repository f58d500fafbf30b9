#pragma once

#include "core/ui/tfrmmsgboxbase.h"

class TSystemController;

// The error message box. It also works before any language file is loaded: the
// controller then supplies the fallback caption and button text.
class TfrmErrorMsgBox : public TfrmMsgBoxBase {
    Q_OBJECT
public:
    explicit TfrmErrorMsgBox(const TSystemController& controller, QWidget* parent = nullptr);
};
