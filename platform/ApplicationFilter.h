// An event filter for every object of the application, installed once: the
// filter is a child of the application named name, and a second call that
// finds it adds none.
#pragma once
#include <QApplication>

template <class Filter>
void InstallApplicationFilter(QApplication& app, const char* name) {
  if (app.findChild<QObject*>(name, Qt::FindDirectChildrenOnly)) return;
  auto* filter = new Filter(&app);
  filter->setObjectName(name);
  app.installEventFilter(filter);
}
