// The meter answers on the processor page (the bars, the limiter/clip-level mode, the status
// labels) and the on-air input they name: its label lit and, with per-input presets, its preset
// brought on air in the preset list.
#include <QListWidget>
#include <QSignalBlocker>

#include "console/core/meters/MeterDisplay.h"
#include "console/window/PresetsPage.h"
#include "console/window/ProcessorPage.h"
#include "console/window/Unit1.h"

void TForm1::ShowMeters() {
  pgAudioProcessor->ShowMeters(meters::ReadMeters(State.Meters, State.IsChangeOver()));
  ShowOnAirInput(State.Meters.OnAirInput);
}

void TForm1::ShowOnAirInput(int input) {
  if (!meters::OnAirInputFits(input)) return;
  pgAudioProcessor->ShowInputLabels(input, State.IsChangeOver() && State.IsMpxChangeover());
  if (input == FcurrInput) return;
  FcurrInput = input;
  QListWidget* list = pgAudioProcessor->pgProcPresets->lvPresetName;
  const std::optional<int> p =
      meters::OnAirInputPreset(State.SystemSetup, input, list->currentRow(), list->count());
  if (!p) return;
  {
    // The selection moves as the device says, not as a click would: no handler of the list runs.
    const QSignalBlocker quiet(list);
    list->setCurrentRow(*p);
  }
  SetTag(list, *p);
  State.Presets[kOnAirSlot] = State.Presets[static_cast<std::size_t>(*p + 1)];
  ShowPreset();
}
