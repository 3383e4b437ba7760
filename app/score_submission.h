#pragma once
// The submission texts live with the score protocol, which the score server shares.
#include "protocol/score_submission.h"
