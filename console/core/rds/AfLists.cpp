/*
 * Keeps AF list records in shape: emptying them, counting non-filler slots, the validation's
 * recount and compaction into a second array, and the sealed bytes of a write.
 */
#include "console/core/rds/AfLists.h"

#include <algorithm>

#include "platform/Win1252.h"

void ClearAfList(TAfListRecord& list) {
  ClearAfCodes(list);
  list.ListName.clear();
  for (QByteArray& name : list.AfNames) name.clear();
}

void ClearAfCodes(TAfListRecord& list) {
  list.CountCode = kAfCountBase;
  list.AfCodes = EmptyAfSlots();
}

int AfEntryCount(const TAfListItem& list) {
  return static_cast<int>(
      std::count_if(list.AfCodes.begin(), list.AfCodes.end(), [](quint8 code) { return code != kAfFiller; }));
}

TAfValidation RecountAndCompactAfLists(TAfLists& lists, TAfLists& compact) {
  TAfValidation found;
  for (TAfListRecord& list : lists) {
    list.CountCode = AfCountCode(AfEntryCount(list));
    if (std::find(list.AfCodes.begin(), list.AfCodes.end(), 0) != list.AfCodes.end()) found.Has875 = true;
  }
  size_t next = 0;
  for (size_t i = 0; i < lists.size(); ++i) {
    // Each compact slot is reset first and copies only go to next <= i, so slots past the last
    // non-empty list end up empty.
    compact[i] = TAfListRecord{};
    if (lists[i].CountCode == kAfCountBase) continue;
    found.Moved = found.Moved || next != i;
    compact[next++] = lists[i];
  }
  return found;
}

QByteArray AfListWriteBlock(TAfListRecord& list) {
  // Sealing puts the check byte into the record itself before its bytes are taken.
  SealRecord(list.Item());
  return ToBytes(list.Item());
}

QByteArray AfNameBytes(const QString& name) {
  return win1252::Encode(name).left(TAfListRecord::kNameRoom);
}
