#pragma once

namespace pulsaro {

// Stops the ALSA library from printing its configuration errors on stderr ("cannot find card
// '0'" on a machine without a sound card): probing devices is expected to fail on such machines,
// and the device layer reports what matters itself. Safe to call any number of times.
void QuietAlsaErrors();

} // namespace pulsaro
