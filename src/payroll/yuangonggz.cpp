#include "payroll/yuangonggz.h"

namespace payroll {

void showPieceLines(const QString&, const QString&, const Period&, const QList<procs::PieceLine>&)
{
}

}  // namespace payroll
