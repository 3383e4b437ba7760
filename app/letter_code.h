#pragma once
// The letter code lives with the score protocol, which the score server shares.
#include "protocol/letter_code.h"
