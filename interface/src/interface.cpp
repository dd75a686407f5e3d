#include "interface/host_records.h"
