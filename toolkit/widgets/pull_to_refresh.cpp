#include "toolkit/widgets/pull_to_refresh.h"
