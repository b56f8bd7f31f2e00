#pragma once
// The AF codes of a list's first slots, for comparing with a list of numbers.
#include <QList>

#include "console/core/rds/RdsRecords.h"

inline QList<int> AfCodesOf(const TAfListRecord& list, int count) {
  QList<int> out;
  for (int k = 0; k < count; ++k) out << list.AfCodes[k];
  return out;
}
