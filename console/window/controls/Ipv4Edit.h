#pragma once
// The key filter of every IPv4 address editor: only digits and dots, typed or pasted. A text that
// is not yet, or no longer, an address stays as the operator typed it (a key is never dropped in
// a way that turns it into another address); only a whole address counts as acceptable input.
class QLineEdit;

void LimitToIpv4(QLineEdit* edit);
