/*
 * Fixture helpers: type_and_enter replaces the value field's text by key clicks and confirms it
 * with Return, and line_of finds a CV's exact main-list line, giving an empty string when there is
 * none.
 */
#include "editor_fixture.h"

#include "editing/main_list_lines.h"

#include <QTest>

namespace velmor::test {

void EditorTest::type_and_enter(const QString& text) {
    form->CV_Wert->clear();
    QTest::keyClicks(form->CV_Wert, text);
    QTest::keyClick(form->CV_Wert, Qt::Key_Return);
}

QString EditorTest::line_of(int cv) const {
    const QStringList lines = s.main_list.stringList();
    const int i = cv_line_index(lines, cv);
    return i < 0 ? QString() : lines[i];
}

} // namespace velmor::test
