#pragma once

namespace fontanal {

// Every process-wide value of the menus and their audio back to process
// start, the shared level values included (tests call it between cases).
void resetFrontendValues();

}  // namespace fontanal
