'Start Pravix Section
tablestart=1000
'Start Pravix Sector1
'->ProfileClass=SinCurve
'->OutputType=Points
'->TableLength=11
'->MoveDistance=100
'->MoveType=CAM
'-->MoveAxis=0
'-->LinkDistance=500
'-->LinkSpeed=1000
'Stop Pravix Sector1
tablestart=tablestart+10
'Stop Pravix Section
