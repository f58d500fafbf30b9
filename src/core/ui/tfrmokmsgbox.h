#pragma once

#include "core/ui/tfrmmsgboxbase.h"

class TSystemController;

// The information message box; its caption may be replaced by a given title.
class TfrmOkMsgBox : public TfrmMsgBoxBase {
    Q_OBJECT
public:
    explicit TfrmOkMsgBox(const TSystemController& controller, QWidget* parent = nullptr);
};
