#include "water/aguas_control3.h"

// AguasControl3 differs from AguasControl only in its rules (see the header).
