// Basic text, number, date, file and exception helpers shared by every core
// library. Each group has a header of its own; this one brings them all.
#pragma once

#include "library/Dates.h"
#include "library/Exceptions.h"
#include "library/Files.h"
#include "library/Format.h"
#include "library/Numbers.h"
#include "library/RegionalSettings.h"
#include "library/Text.h"
