#pragma once
// The key filter of every PI code editor: hex digits only, typed or pasted, and no more than the
// four that hold the whole 16-bit code.
class QLineEdit;

void LimitToPiCode(QLineEdit* edit);
