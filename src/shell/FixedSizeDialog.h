// Dialogs laid out to one size: they keep the size their layout gives them and offer no
// maximise button, as the user expects of a small dialog.
#pragma once

class QDialog;

namespace vlm {

// Call at the end of the dialog's constructor, once its layout is set.
void makeFixedSize(QDialog& dialog);

}  // namespace vlm
