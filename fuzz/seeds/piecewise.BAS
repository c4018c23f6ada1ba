'Start Pravix Section
tablestart=1000
'Start Pravix Sector1
'->ProfileClass=PiecewiseCurve
'->OutputType=Points
'->Segment=0;0;0;;S
'->Segment=1;30;40;2.5;C
'->Segment=2;60;20;;L
'->Segment=3;90;70;;
'->TableLength=13
'->LeadInSpeedSet=1
'-->LeadInSpeed=0
'->LeadInAccelSet=0
'-->LeadInAccel=0
'->LeadOutSpeedSet=1
'-->LeadOutSpeed=1.5
'->LeadOutAccelSet=0
'-->LeadOutAccel=0
'->MoveType=MOVEPOLY
'-->MoveAxis=3
'Stop Pravix Sector1
tablestart=tablestart+12
'Start Pravix Sector2
'->ProfileClass=PiecewiseCurve
'->OutputType=Formulae
'->Segment=0;0;0;;C
'->Segment=1;10;5;;S
'->Segment=2;20;-3;;
'->TableLength=6
'->MoveType=CAM
'-->MoveAxis=0
'-->LinkDistance=10
'-->LinkSpeed=5
'Stop Pravix Sector2
tablestart=tablestart+5
'Stop Pravix Section
