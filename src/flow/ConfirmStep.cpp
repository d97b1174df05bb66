/*
 * Presses and ticks share one timer: each press changes the label and restarts shownFor_ at 0, and
 * the tick that brings it to window restores the resting text and drops the question.
 */
#include "flow/ConfirmStep.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

REGISTER_COMPONENT(ConfirmStep);

void ConfirmStep::Describe(TypeBuilder<ConfirmStep>& t) {
  FIELD(t, label);
  FIELD(t, question);
  FIELD(t, done);
  FIELD(t, window, NumberRange{0.1, 60});
  FIELD(t, onConfirm);
  t.Operation("Press", &ConfirmStep::Press);
}

void ConfirmStep::OnCreate() {
  if (label) restingText_ = label->text;
}

void ConfirmStep::OnTick() {
  if (shownFor_ < 0) return;
  shownFor_ += Time::unscaledDeltaTime();
  if (shownFor_ < window) return;
  asking_ = false;
  shownFor_ = -1;
  if (label) label->text = restingText_;
}

void ConfirmStep::Press() {
  if (!asking_) {
    asking_ = true;
    Show(question);
    return;
  }
  // Cleared before the calls run, so a third press asks anew instead of repeating the step.
  asking_ = false;
  Show(done);
  RunCalls(onConfirm, {"ConfirmStep on \"", gameObject()->name, "\""});
}

void ConfirmStep::Show(const std::string& text) {
  if (label) label->text = text;
  shownFor_ = 0;
}
