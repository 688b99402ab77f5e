/* The records the framework shares with the library compile as C. */
#include "tervane/tervane.h"

int tervane_c_headers_check(void) { return (int)sizeof(SlRequest) + (int)sizeof(McastConfig); }
