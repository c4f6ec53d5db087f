#include "toolkit/widgets/date_picker.h"
