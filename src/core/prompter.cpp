#include "core/prompter.h"

Prompter::~Prompter() = default;
