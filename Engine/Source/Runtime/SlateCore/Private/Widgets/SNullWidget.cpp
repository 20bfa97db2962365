#include "Widgets/SNullWidget.h"

#include "Widgets/SLeafWidget.h"

namespace
{
	class SNullWidgetContent : public SLeafWidget
	{
	public:
		SNullWidgetContent()
		{
			SetDebugInfo("SNullWidget", __FILE__, __LINE__);
			// The one instance is shared by every empty slot, so it never takes part in hit testing.
			Visibility = EVisibility::SelfHitTestInvisible;
		}
	};
}

TSharedRef<SWidget> SNullWidget::NullWidget = MakeShared<SNullWidgetContent>();
