/*
 * Declares the entry that shows the Ruleforge window on the given application and returns its exit
 * code.
 */
#pragma once
class QApplication;
int RunRuleforge(QApplication& app);
